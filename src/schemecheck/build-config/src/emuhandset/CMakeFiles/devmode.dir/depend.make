# Empty dependencies file for devmode.
# This may be replaced when dependencies are built.
