file(REMOVE_RECURSE
  "libbrisk_job.a"
)
