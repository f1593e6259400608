# Empty compiler generated dependencies file for brisk_devlink.
# This may be replaced when dependencies are built.
