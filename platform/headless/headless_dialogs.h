// The headless dialogs' part of the backend's reset.
#pragma once

namespace headless {
void ResetDialogs();
}
