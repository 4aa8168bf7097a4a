// An engine library that has no code of its own yet.
