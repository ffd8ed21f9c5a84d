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
    // that folded order and raw order disagree often. (A NUL byte ends a
    // line's text; the report tests cover it.)
    const std::string alphabet = "aAbBzZ[{@`~ \x01\x7f\x80\xc4\xe4\xff";
    std::mt19937 random(20240611);
    auto word = [&](size_t longest) {
        std::string w(random() % (longest + 1), ' ');
        for (char &c : w) c = alphabet[random() % alphabet.size()];
        return w;
    };

    // Many names share long leading parts, as do many targets with names.
    std::vector<std::string> names = {"hub"};
    auto part_of_a_name = [&] {
        const std::string &n = names[random() % names.size()];
        return n.substr(0, random() % (n.size() + 1));
    };
    for (int i = 0; i < 400; ++i) names.push_back(i % 2 ? word(4) : part_of_a_name() + word(6));
    std::string script;
    for (const auto &n : names) script += "[page=\"" + n + "\"]\n";
    const int first_link_line = static_cast<int>(names.size()) + 1;

    std::string report;
    int errors = 0;
    for (int i = 0; i < 1500; ++i) {
        std::string target = i % 7 == 0   ? std::string("eXiT").substr(0, random() % 5) + word(1)
                             : i % 2 == 0 ? word(5)
                                          : part_of_a_name() + word(2);
        if (i % 3 == 0)
            for (char &c : target) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        script += "[goto=\"" + target + "\"]\n";
        bool accepted = leads(target, "exit");
        for (const auto &n : names) accepted = accepted || leads(target, n);
        if (!accepted) {
            ++errors;
            report += "Page '" + lint::shown(target) + "' not found in link at line " +
                      std::to_string(first_link_line + i) + " in page '" + lint::shown(names.back()) + "'\n";
        }
    }
    ASSERT_GT(errors, 100);
    ASSERT_LT(errors, 1400);
    EXPECT_EQ(lint::report_of(script), report + std::to_string(errors) + " errors found\n");
}

}  // namespace
