// Nothing: the target that holds a precompiled header shared by many targets needs one file.
