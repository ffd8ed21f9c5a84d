// Checking one conversation script and printing its report.
#pragma once

namespace pagelint {

void process_file(const char *path);

}  // namespace pagelint
