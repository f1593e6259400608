# Empty dependencies file for schemecheck.
# This may be replaced when dependencies are built.
