file(REMOVE_RECURSE
  "libbrisk_testmain.a"
)
