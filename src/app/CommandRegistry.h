#pragma once
// Each subcommand file registers itself here, so main() never needs to know them all.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace tarvex::app {

struct Command {
  std::string name;
  // Adds the subcommand and its options to the parser; the callback sets `exitCode`.
  std::function<void(CLI::App& parent, int& exitCode)> install;
};

std::vector<Command>& Commands();

// A time option: a finite number of seconds above 0 and at most `most`.
inline CLI::Validator Seconds(double most) {
  return CLI::Validator(
      [most](std::string& text) -> std::string {
        double value = 0;
        bool number = CLI::detail::lexical_cast(text, value);
        if (number && std::isfinite(value) && value > 0 && value <= most) return {};
        return fmt::format("must be a number of seconds above 0 and at most {}, not {}", most,
                           text);
      },
      "SECONDS");
}

// A command that only groups others: one of them must follow. CLI11's own requirement is checked
// before stray words, so "content frob" would read as a missing command instead of an unknown one.
inline void RequireOneSubcommand(CLI::App* group) {
  group->require_subcommand(0, 1);
  group->callback([group] {
    if (group->get_subcommands().empty()) throw CLI::RequiredError::Subcommand(1);
  });
}

struct CommandRegistrar {
  CommandRegistrar(std::string name, std::function<void(CLI::App&, int&)> install) {
    Commands().push_back({std::move(name), std::move(install)});
  }
};

}  // namespace tarvex::app
