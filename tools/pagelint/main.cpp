// pagelint: checks the conversation scripts named on the command line, one
// report per file, all on standard output.
#include <cstdio>

#include "check_core.h"
#include "fixed_report.h"

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fputs("NPC link checker 1.1\nSyntax: pagelint <filenames>\n", stdout);
        return 1;
    }
    const pagelint::RuleSet rules = pagelint::RuleSet::legacy();
    pagelint::FixedReport report;
    pagelint::Checker checker;
    for (int i = 1; i < argc; ++i)
        if (checker.check_file(argv[i], rules, report) == pagelint::Outcome::fatal) return 1;
    return 0;
}
