# Empty custom commands generated dependencies file for brisk_platform_autogen.
# This may be replaced when dependencies are built.
