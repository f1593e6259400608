# Empty compiler generated dependencies file for brisk_schemecheck.
# This may be replaced when dependencies are built.
