// A depfile's rule, escaped as GCC writes its -MD files.
#include "depfile.h"

namespace zal {

namespace {

void append_name(std::string &rule, const std::string &name) {
    rule += ' ';
    for (const char c : name) {
        if (c == ' ' || c == '\t' || c == '#') rule += '\\';
        if (c == '$') rule += '$';
        rule += c;
    }
}

}  // namespace

std::string depfile_rule(const std::vector<std::string> &targets, const std::vector<std::string> &prerequisites) {
    std::string rule;
    for (const std::string &t : targets) append_name(rule, t);
    rule.erase(0, 1);
    rule += ':';
    for (const std::string &p : prerequisites) append_name(rule, p);
    return rule + '\n';
}

}  // namespace zal
