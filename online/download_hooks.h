// The downloads' part of the play hooks: the play list, the load of the
// chosen dungeon, "sc.dat" for the results and the build phase's upload.
#pragma once

void InstallDownloadPlayHooks();
