# Empty custom commands generated dependencies file for brisk_job_autogen.
# This may be replaced when dependencies are built.
