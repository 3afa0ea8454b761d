// Every sprite of the stages: ships, enemies, shots, special weapons, things,
// items and mothership parts, by the member name the scripts use.
#pragma once

#include "art_canvas.h"

#include <map>
#include <string>

namespace art {

using Sprites = std::map<std::string, Img>;

void make_players(Sprites &out);  // .\PLAYER1\hero01.pcx ... and navevida
void make_enemies(Sprites &out);  // .\SPR\caza1.pcx ...
void make_effects(Sprites &out);  // shots, specials, things, items, icons
void make_nodrizas(Sprites &out); // mothership bodies and parts
void make_overlays(Sprites &out); // start, gameove, congratu, vidanodr
// The desktop icon, size x size: the player's ship on a disc of night sky; 0 is
// transparent.
Img icon(int size);

} // namespace art
