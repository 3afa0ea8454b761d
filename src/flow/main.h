// The game program's entry: start-up, configuration files and shut-down.
#pragma once

int zoltam_main(int argc, char **argv);
