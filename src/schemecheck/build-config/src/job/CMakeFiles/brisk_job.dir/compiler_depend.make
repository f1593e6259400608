# Empty compiler generated dependencies file for brisk_job.
# This may be replaced when dependencies are built.
