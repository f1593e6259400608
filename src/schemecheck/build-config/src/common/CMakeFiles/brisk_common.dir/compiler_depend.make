# Empty compiler generated dependencies file for brisk_common.
# This may be replaced when dependencies are built.
