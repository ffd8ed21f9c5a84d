// Target lookup against a linear reference: a target is accepted when it is a
// leading part of "exit" or of a declared name, folding only A to Z.
#include <random>
#include <string>
#include <vector>

#include "lint.h"

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool leads(const std::string &target, const std::string &name) {
    if (target.size() > name.size()) return false;
    for (size_t i = 0; i < target.size(); ++i)
        if (fold(target[i]) != fold(name[i])) return false;
    return true;
}

TEST(Lookup, AgreesWithLinearScan) {
    // Letters of both cases, their non-letter neighbours and high bytes, so
    // that folded order and raw order disagree often.
    const std::string alphabet = std::string("aAbBzZ[{@`~ ") + '\0' + "\x7f\x80\xc4\xe4\xff";
    std::mt19937 random(20240611);
    auto word = [&](size_t longest) {
        std::string w(random() % (longest + 1), ' ');
        for (char &c : w) c = alphabet[random() % alphabet.size()];
        return w;
    };

    std::vector<std::string> names = {"hub"};
    std::string script;
    for (int i = 0; i < 400; ++i) names.push_back(word(4));
    for (const auto &n : names) script += "[page=\"" + n + "\"]\n";
    const int first_link_line = static_cast<int>(names.size()) + 1;

    std::string report;
    int errors = 0;
    for (int i = 0; i < 1500; ++i) {
        const std::string target =
            i % 7 == 0 ? std::string("eXiT").substr(0, random() % 5) + word(1) : word(5);
        script += "[goto=\"" + target + "\"]\n";
        bool accepted = leads(target, "exit");
        for (const auto &n : names) accepted = accepted || leads(target, n);
        if (!accepted) {
            ++errors;
            report += "Page '" + lint::shown(target) + "' not found in link at line " +
                      std::to_string(first_link_line + i) + " in page '" + lint::shown(names.back()) +
                      "'\n";
        }
    }
    ASSERT_GT(errors, 100);
    ASSERT_LT(errors, 1400);
    EXPECT_EQ(lint::report_of(script), report + std::to_string(errors) + " errors found\n");
}

}  // namespace
