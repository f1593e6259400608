# Empty custom commands generated dependencies file for brisk_devlink_autogen.
# This may be replaced when dependencies are built.
