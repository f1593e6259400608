# Empty custom commands generated dependencies file for config_fuzz_replay_autogen.
# This may be replaced when dependencies are built.
