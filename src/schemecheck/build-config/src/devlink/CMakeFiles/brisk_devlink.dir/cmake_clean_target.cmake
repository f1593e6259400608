file(REMOVE_RECURSE
  "libbrisk_devlink.a"
)
