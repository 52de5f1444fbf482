// Program entry, start-up checks, game initialisation and shutdown.
#pragma once

int GameMain();
