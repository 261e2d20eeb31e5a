#pragma once
// DataDirectory: where the game keeps what it writes (the save database, analytics files).
//
//   DefaultDataDirectory()   $XDG_DATA_HOME/pairdrop, else $HOME/.local/share/pairdrop, else
//                            ./pairdrop-data (relative to the working directory)
//
// Following the XDG base directory rules, an unset, empty or relative XDG_DATA_HOME is ignored; an
// unset or empty HOME is ignored. Nothing is created here: the store creates the directory it opens.
// The app's --data-dir option replaces this choice.
//
//   ExecutableDirectory()    the folder holding the running program (what it reads beside itself,
//                            such as its content, lives there), else the working directory

#include <filesystem>

namespace platform {

std::filesystem::path DefaultDataDirectory();  // reads the environment

// The same rule on given values (null = unset), so it can be checked without touching the environment.
std::filesystem::path DataDirectoryFrom(const char* xdgDataHome, const char* home);

std::filesystem::path ExecutableDirectory();

}  // namespace platform
