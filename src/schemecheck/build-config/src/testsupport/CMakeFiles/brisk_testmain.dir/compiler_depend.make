# Empty compiler generated dependencies file for brisk_testmain.
# This may be replaced when dependencies are built.
