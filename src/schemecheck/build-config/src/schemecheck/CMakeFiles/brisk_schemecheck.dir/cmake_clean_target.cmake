file(REMOVE_RECURSE
  "libbrisk_schemecheck.a"
)
