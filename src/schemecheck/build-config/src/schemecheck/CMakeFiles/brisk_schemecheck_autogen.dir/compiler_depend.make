# Empty custom commands generated dependencies file for brisk_schemecheck_autogen.
# This may be replaced when dependencies are built.
