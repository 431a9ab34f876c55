# The registered routine objects; R code reaches the native routines only
# through these (symbols are forced).
routine <- function(name) {
  getFromNamespace(paste0("_gridstat_", name, "_cpp"), "gridstat")
}
