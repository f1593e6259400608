file(REMOVE_RECURSE
  "CMakeFiles/brisk_widgets_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/brisk_widgets_autogen.dir/ParseCache.txt"
  "brisk_widgets_autogen"
  "CMakeFiles/brisk_widgets.dir/ErrorDisplay.cpp.o"
  "CMakeFiles/brisk_widgets.dir/ErrorDisplay.cpp.o.d"
  "CMakeFiles/brisk_widgets.dir/brisk_widgets_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/brisk_widgets.dir/brisk_widgets_autogen/mocs_compilation.cpp.o.d"
  "libbrisk_widgets.a"
  "libbrisk_widgets.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/brisk_widgets.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
