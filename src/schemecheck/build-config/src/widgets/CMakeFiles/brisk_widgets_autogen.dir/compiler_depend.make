# Empty custom commands generated dependencies file for brisk_widgets_autogen.
# This may be replaced when dependencies are built.
