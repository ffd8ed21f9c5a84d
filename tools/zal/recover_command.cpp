// zal recover BASE: finishes or undoes what an interrupted resize left of a
// map set, the same recovery that resize makes before it works on a set.
#include "commands.h"

#include "front_lines.h"
#include "recovery.h"
#include "set_lock.h"

#include <cstdio>
#include <memory>
#include <string>

namespace zal {

Command add_recover(CLI::App& zal) {
  auto base = std::make_shared<std::string>();
  CLI::App* app = zal.add_subcommand(
      "recover", "Finish or undo an interrupted resize of a map set, so that it is wholly old or wholly new");
  app->add_option("BASE", *base, "The map set's base name (its files are BASE.map, BASE.mz1, BASE.mz2, BASE.mz3)")
      ->required();
  app->footer("Example: zal recover maps/village");
  return {app, [base] {
            const SetLock lock(*base, say_waiting);
            const Recovery r = recover_map_set(*base);
            const std::string line = recovery_line(*base, r);
            std::fputs(line.empty() ? ("Nothing to recover for the map set '" + *base + "'.\n").c_str() : line.c_str(),
                       r.failure.empty() ? stdout : stderr);
            return r.failure.empty() ? kExitOk : kExitFailed;
          }};
}

}  // namespace zal
