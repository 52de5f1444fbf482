// Temporary: the SDL backend is being written; until then the program links the headless one.
