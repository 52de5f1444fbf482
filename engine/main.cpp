// The program entry.
#include "engine/startup.h"

int main() { return GameMain(); }
