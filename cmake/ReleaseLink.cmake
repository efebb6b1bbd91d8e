# How a Release build (the one that is installed) is compiled and linked to keep the program
# small, at no cost when it runs; debug and sanitizer builds are left as they are.
#
# Every function and variable in a section of its own, and the linker drops those nothing
# reaches (the unused parts of the objects it pulls from the layers): 0.47 MB of the program.
add_compile_options($<$<CONFIG:Release>:-ffunction-sections> $<$<CONFIG:Release>:-fdata-sections>)
add_link_options($<$<CONFIG:Release>:LINKER:--gc-sections> $<$<CONFIG:Release>:LINKER:-O1>)

# The relative relocations (the program's own pointers in vtables and tables, some 6 000) packed
# as a bitmap (DT_RELR, glibc 2.36 and later) instead of 24 bytes each: 0.14 MB, and fewer
# entries for the loader to walk at start. Desktop Linux only: Android's loader before version 11
# does not read DT_RELR.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" shinebox_relr)
  if(shinebox_relr)
    add_link_options($<$<CONFIG:Release>:LINKER:-z,pack-relative-relocs>)
  endif()
endif()

# Not used: link-time optimisation (CMAKE_INTERPROCEDURAL_OPTIMIZATION) made the program 4.7 MB
# instead of 6.6 MB only by inlining less under its cap on the whole program's growth: matrix
# products and the like were left as calls in hot loops, and the canvas, particle and zoom-drag
# frames ran 1.4 to 2.3 times as long. With the cap raised the frames were back and the program
# larger than without it (BENCHMARKS.md, "Install size").
