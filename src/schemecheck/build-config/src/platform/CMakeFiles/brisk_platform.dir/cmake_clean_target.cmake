file(REMOVE_RECURSE
  "libbrisk_platform.a"
)
