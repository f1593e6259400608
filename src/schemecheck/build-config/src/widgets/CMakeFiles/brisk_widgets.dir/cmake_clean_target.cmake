file(REMOVE_RECURSE
  "libbrisk_widgets.a"
)
