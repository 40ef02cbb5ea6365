// Where a name of the game's files really leads, once the host has followed its symbolic links.
//
// The game runs in the mudlib directory, and its names are relative to it. A link
// that somebody placed in the tree may lead anywhere on the host, and so may a link
// in a directory on the way; both are followed here as the host would follow them.
#pragma once

#include <string_view>

namespace corvane {

/// Whether `path`, relative to the current directory, leads to a place beneath it once every link is followed. A name
/// that does not exist yet is judged by where it would be made. A chain of links too long to follow leads nowhere.
bool stays_beneath_current_directory(std::string_view path);

/// Forgets the mudlib directory, which the next judgement takes to be the current one, as the first does.
void reset_real_paths();

} // namespace corvane
