# Empty custom commands generated dependencies file for brisk_testmain_autogen.
# This may be replaced when dependencies are built.
