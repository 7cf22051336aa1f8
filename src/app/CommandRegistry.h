#pragma once
// Each subcommand file registers itself here, so main() never needs to know them all.
#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace tarvex::app {

struct Command {
  std::string name;
  // Adds the subcommand and its options to the parser; the callback sets `exitCode`.
  std::function<void(CLI::App& parent, int& exitCode)> install;
};

std::vector<Command>& Commands();

struct CommandRegistrar {
  CommandRegistrar(std::string name, std::function<void(CLI::App&, int&)> install) {
    Commands().push_back({std::move(name), std::move(install)});
  }
};

}  // namespace tarvex::app
