# Empty custom commands generated dependencies file for schemecheck_tests_autogen.
# This may be replaced when dependencies are built.
