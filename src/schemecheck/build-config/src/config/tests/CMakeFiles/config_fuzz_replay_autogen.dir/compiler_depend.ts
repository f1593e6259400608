# CMAKE generated file: DO NOT EDIT!
# Timestamp file for custom commands dependencies management for config_fuzz_replay_autogen.
