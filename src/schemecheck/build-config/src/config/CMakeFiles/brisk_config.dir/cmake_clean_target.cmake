file(REMOVE_RECURSE
  "libbrisk_config.a"
)
