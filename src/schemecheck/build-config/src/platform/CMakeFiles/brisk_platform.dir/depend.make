# Empty dependencies file for brisk_platform.
# This may be replaced when dependencies are built.
