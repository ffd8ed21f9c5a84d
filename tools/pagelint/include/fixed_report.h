// pagelint's report: the checker's findings in its fixed texts on standard
// output, byte for byte as the tool has always printed them.
#pragma once

#include <string>

#include "check_core.h"

namespace pagelint {

class FixedReport final : public CheckSink {
public:
    void begin_file(std::string_view file) override;
    void unreadable(const ReadFailure &failure) override;
    void no_pages() override;
    void finding(const Finding &finding) override;
    void end_file(const FileTotals &totals) override;
    void fatal(Fatal kind) override;

private:
    std::string file_;
};

}  // namespace pagelint
