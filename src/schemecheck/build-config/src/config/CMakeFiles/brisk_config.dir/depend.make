# Empty dependencies file for brisk_config.
# This may be replaced when dependencies are built.
