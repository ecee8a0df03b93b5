// Placeholder translation unit for a module that has no C++ of its own yet.
