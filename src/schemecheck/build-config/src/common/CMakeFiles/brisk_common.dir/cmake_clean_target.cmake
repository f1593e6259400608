file(REMOVE_RECURSE
  "libbrisk_common.a"
)
