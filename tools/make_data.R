# Makes the datasets in data/ from the example files in inst/extdata, which
# the tests read as they are. The league gets names beside its ids: team
# names, abbreviations, divisions and conferences all made up for the
# package. Run from the repository root: Rscript tools/make_data.R
extdata <- function(file) read.csv(file.path("inst", "extdata", file))

conferences <- c("Lodestar Conference", "Wayfarer Conference")
divisions <- c("Harbor", "Ridge", "Prairie", "Delta", "Granite", "Cedar", "Tidewater",
               "Foxglove")
# Team id, name and abbreviation.
teams <- read.csv(text = "
team,name,abbr
0,Quillby Harriers,QUI
1,Orrin Falls Herons,ORF
2,Alder Ridge Stags,ALR
3,Port Wexley Gulls,PWX
4,Gullhaven Skiffs,GUL
5,Cedarholt Woodsmen,CDH
6,Crowhollow Wardens,CRH
7,Hollis Peak Climbers,HOL
8,Stonegate Masons,STG
9,Lowmarsh Egrets,LOW
10,Pinecrest Owls,PIN
11,Birchwater Lynx,BIR
12,Wheatley Plains Drovers,WHP
13,Millbrook Harvesters,MBK
14,Redgrass Bison,RDG
15,Riverbend Paddlers,RVB
16,Ashcombe Lanterns,ASC
17,Silt Landing Ferrymen,SLF
18,Cypress Hollow Frogs,CYH
19,Saltmere Anchors,SAL
20,Hemlock Vale Trappers,HMV
21,Brackwater Otters,BRW
22,Seabright Tritons,SBT
23,Quarrytown Chisels,QRY
24,Fenwick Bay Pilots,FEN
25,Ironhill Forgers,IRH
26,Thornbury Badgers,THB
27,Dunmore Thistles,DUN
28,Elsworth Comets,ELW
29,Kelpmouth Narwhals,KLP
30,Oakvale Ploughmen,OKV
31,Graymoor Sentinels,GRM
")

ids <- extdata("league.csv")
league <- data.frame(team = ids$team, name = teams$name[match(ids$team, teams$team)],
                     abbr = teams$abbr[match(ids$team, teams$team)],
                     division = divisions[ids$division + 1L],
                     conference = conferences[ids$conference + 1L])
season_a <- extdata("season_a.csv")
season_b <- extdata("season_b.csv")
more_seasons <- extdata("more_seasons.csv")

dir.create("data", showWarnings = FALSE)
for (name in c("league", "season_a", "season_b", "more_seasons")) {
  save(list = name, file = file.path("data", paste0(name, ".rda")), compress = "xz")
}
