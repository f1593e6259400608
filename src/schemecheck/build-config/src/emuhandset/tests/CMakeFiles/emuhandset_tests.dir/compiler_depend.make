# Empty compiler generated dependencies file for emuhandset_tests.
# This may be replaced when dependencies are built.
