# Empty compiler generated dependencies file for schemecheck_tests.
# This may be replaced when dependencies are built.
