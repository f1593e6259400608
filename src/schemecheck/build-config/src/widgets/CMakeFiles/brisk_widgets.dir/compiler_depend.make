# Empty compiler generated dependencies file for brisk_widgets.
# This may be replaced when dependencies are built.
